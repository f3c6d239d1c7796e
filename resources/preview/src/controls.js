// Turns the renderer's control placeholders into buttons. Only placeholders carrying this page's
// nonce qualify, so raw HTML in a document cannot make controls of its own.

const labels = { copy: 'Copy', edit: 'Edit' };

export function activateControls(root, nonce) {
    const doc = root.ownerDocument;
    for (const span of root.querySelectorAll('span[data-qc]')) {
        const kind = span.getAttribute('data-control');
        if (span.getAttribute('data-qc') !== nonce || !(kind === 'task' || kind in labels)) {
            span.remove();
            continue;
        }
        const button = doc.createElement('button');
        button.type = 'button';
        if (kind === 'task') {
            button.className = 'task-box';
            button.setAttribute('role', 'checkbox');
            button.setAttribute('aria-checked', span.hasAttribute('data-checked') ? 'true' : 'false');
            button.setAttribute('aria-label', 'Task');
        } else {
            button.className = `block-button ${kind}`;
            button.textContent = labels[kind];
            button.title = kind === 'copy' ? 'Copy code' : 'Edit in source';
        }
        span.replaceWith(button);
    }
}
