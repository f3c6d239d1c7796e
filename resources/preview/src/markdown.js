// The Markdown renderer: markdown-it with the extensions the preview shows, plus the attributes the
// page needs to map rendered elements back to source lines. Controls are emitted as placeholders
// stamped with a per-page nonce and become buttons only after sanitising (see controls.js). Raw HTML
// goes through rawHtml() and sits in a box of its own (an "html-block"), which nothing it holds can
// leave: see style.css.

import MarkdownIt from 'markdown-it';
import heading from 'markdown-it/lib/rules_block/heading.mjs';
import paragraph from 'markdown-it/lib/rules_block/paragraph.mjs';
import footnote from 'markdown-it-footnote';
import alerts from 'markdown-it-github-alerts';
import katexModule from '@vscode/markdown-it-katex';
import hljs from 'highlight.js/lib/common';
import katexLib from 'katex';
import { closeAll, holdsOpen, rawHtml } from './rawhtml.js';

const katex = katexModule.default ?? katexModule;
// Colours cost a node per token, and a fence is rendered again with every key typed in it: beyond this many
// characters a fence shows its text plain, so a keystroke in it costs what one in a paragraph of its size does.
export const highlightLimit = 10_000;
const taskMarker = /^\[([ xX])\](?=[ \t]|$)[ \t]?/;

function control(nonce, kind, extra = '') {
    return `<span data-qc="${nonce}" data-control="${kind}"${extra}></span>`;
}

function lineAttr(token) {
    const line = token.attrGet('data-line');
    return line === null ? '' : ` data-line="${line}"`;
}

/// Finds task list items before inline parsing, so "[x]" never reads as a link: the marker leaves
/// the text and becomes a task box control once the inline children exist.
function taskItems(state) {
    const tokens = state.tokens;
    for (let i = 2; i < tokens.length; i++) {
        const inline = tokens[i];
        if (
            inline.type !== 'inline' ||
            tokens[i - 1].type !== 'paragraph_open' ||
            tokens[i - 2].type !== 'list_item_open'
        )
            continue;
        const m = taskMarker.exec(inline.content);
        if (!m) continue;
        inline.content = inline.content.slice(m[0].length);
        const column = inline.meta?.column;
        inline.meta = {
            ...inline.meta,
            task: m[1] !== ' ',
            column: column === undefined ? undefined : column + m[0].length,
        };
        tokens[i - 2].attrJoin('class', 'task-item');
        for (let j = i - 3; j >= 0; j--) {
            if (
                (tokens[j].type === 'bullet_list_open' || tokens[j].type === 'ordered_list_open') &&
                tokens[j].level === tokens[i - 2].level - 1
            ) {
                if (!(tokens[j].attrGet('class') ?? '').includes('contains-task-list'))
                    tokens[j].attrJoin('class', 'contains-task-list');
                break;
            }
        }
    }
}

function taskBoxes(state) {
    for (const token of state.tokens) {
        if (token.type !== 'inline' || typeof token.meta?.task !== 'boolean') continue;
        const box = new state.Token('task_box', '', 0);
        box.meta = { checked: token.meta.task };
        token.children.unshift(box);
    }
}

/// The anchor of a heading, as links to "#some-heading" expect it: lower case, punctuation dropped,
/// spaces as hyphens.
function slugOf(text) {
    return text
        .trim()
        .toLowerCase()
        .replace(/[^\p{L}\p{N}\p{M}\s_-]/gu, '')
        .replace(/\s/g, '-');
}

/// Wraps a block rule that makes one inline token so that token remembers the column its text starts
/// at in its source line (a block inside a list or quote starts after the markers).
function remembersColumn(rule, textStart) {
    return (state, startLine, endLine, silent) => {
        const first = state.tokens.length;
        const matched = rule(state, startLine, endLine, silent);
        if (!matched || silent) return matched;
        const inline = state.tokens[first + 1];
        if (inline?.type === 'inline' && inline.content && inline.map[1] - inline.map[0] === 1) {
            const start = state.src.indexOf(inline.content, textStart(state, startLine));
            const lineStart = state.src.lastIndexOf('\n', state.bMarks[startLine] - 1) + 1;
            if (start >= 0 && start < state.eMarks[startLine])
                inline.meta = { ...inline.meta, column: start - lineStart };
        }
        return true;
    };
}

const blockStart = (state, line) => state.bMarks[line] + state.tShift[line];
function headingText(state, line) {
    let position = blockStart(state, line);
    while (state.src.charCodeAt(position) === 0x23 /* # */) position++;
    return position;
}

/// Raw HTML: every piece goes through rawHtml(). A block that leaves elements open (a <details> whose
/// Markdown content follows after a blank line) is grouped with the blocks after it, up to the one that
/// closes them, so the browser nests them as written; each block or group is boxed.
function rawBlocks(state) {
    const tokens = state.tokens;
    const out = [];
    let group = null; // { level, open }
    const endGroup = () => {
        const close = new state.Token('html_group_close', 'div', -1);
        close.level = group.level;
        close.content = closeAll(group.open);
        out.push(close);
        group = null;
    };
    for (const token of tokens) {
        if (group && token.level < group.level) endGroup();
        if (token.type === 'html_block') {
            if (group) {
                token.content = rawHtml(token.content, group.open);
                token.meta = { ...token.meta, grouped: true };
                out.push(token);
                if (!holdsOpen(group.open)) endGroup();
                continue;
            }
            const open = [];
            token.content = rawHtml(token.content, open);
            if (holdsOpen(open)) {
                const start = new state.Token('html_group_open', 'div', 1);
                start.level = token.level;
                start.map = token.map;
                start.block = true;
                out.push(start);
                token.meta = { ...token.meta, grouped: true };
                group = { level: token.level, open };
            }
            out.push(token);
            continue;
        }
        if (token.type === 'inline' && token.children?.some((child) => child.type === 'html_inline')) {
            const open = [];
            for (const child of token.children) {
                if (child.type === 'html_inline') child.content = rawHtml(child.content, open);
            }
            if (open.length > 0) {
                const close = new state.Token('html_inline', '', 0);
                close.content = closeAll(open);
                token.children.push(close);
            }
            token.meta = { ...token.meta, html: true };
        }
        out.push(token);
    }
    if (group) endGroup();
    state.tokens = out;
}

/// Puts the source line on every block and, on blocks whose text is one source line, where that text
/// sits in the line ("column,length") so the page can edit it in place. Blocks whose text holds raw
/// HTML are boxed like raw HTML blocks.
function sourceLines(state) {
    const tokens = state.tokens;
    const lines = state.env.lines;
    for (let i = 0; i < tokens.length; i++) {
        const t = tokens[i];
        if (!t.map && t.type === 'footnote_reference_open' && tokens[i + 1]?.map) t.map = tokens[i + 1].map;
        if (t.map && t.nesting >= 0 && t.type !== 'inline') t.attrSet('data-line', String(t.map[0]));
        if (t.type === 'heading_open' && tokens[i + 1]?.type === 'inline') {
            const slug = slugOf(tokens[i + 1].content);
            if (slug) t.attrSet('id', slug);
        }
        if (t.type !== 'inline' || !t.map) continue;
        const open = tokens[i - 1];
        const holder =
            open.type === 'paragraph_open' && open.hidden && tokens[i - 2]?.type === 'list_item_open'
                ? tokens[i - 2]
                : open;
        if (t.meta?.html) holder.attrJoin('class', 'has-html');
        const column = t.meta?.column;
        if (column === undefined || !lines || t.map[1] - t.map[0] !== 1) continue;
        if (!/^(paragraph_open|heading_open|list_item_open)$/.test(holder.type)) continue;
        if ((lines[t.map[0]] ?? '').startsWith(t.content, column))
            holder.attrSet('data-span', `${column},${t.content.length}`);
    }
}

export function createMarkdown(nonce) {
    const md = new MarkdownIt({ html: true, linkify: true });
    const escape = md.utils.escapeHtml;
    md.use(footnote).use(alerts).use(katex, { throwOnError: false });
    // Footnotes render where they are written: the page renders chunks, not a whole document tail.
    md.core.ruler.disable('footnote_tail');
    md.inline.ruler.disable('footnote_inline');
    md.core.ruler.after('block', 'task_items', taskItems);
    md.core.ruler.after('inline', 'task_boxes', taskBoxes);
    md.core.ruler.push('raw_blocks', rawBlocks);
    md.core.ruler.push('source_lines', sourceLines);
    md.block.ruler.at('paragraph', remembersColumn(paragraph, blockStart));
    md.block.ruler.at('heading', remembersColumn(heading, headingText), {
        alt: ['paragraph', 'reference', 'blockquote'],
    });

    const rules = md.renderer.rules;
    const footnoteNumber = (tokens, idx, env) => env.footnoteNumbers?.get(tokens[idx].meta.label) ?? '?';
    rules.footnote_ref = (tokens, idx, options, env) => {
        const n = footnoteNumber(tokens, idx, env);
        return `<sup class="footnote-ref"><a href="#fn-${n}" id="fnref-${n}">${n}</a></sup>`;
    };
    rules.footnote_reference_open = (tokens, idx, options, env) => {
        const n = footnoteNumber(tokens, idx, env);
        return `<div class="footnote" id="fn-${n}"${lineAttr(tokens[idx])}><a class="footnote-number" href="#fnref-${n}">${n}</a>`;
    };
    rules.footnote_reference_close = () => '</div>\n';
    rules.task_box = (tokens, idx) => control(nonce, 'task', tokens[idx].meta.checked ? ' data-checked="true"' : '');

    const alertOpen = rules.alert_open;
    rules.alert_open = (tokens, idx, options, env, self) =>
        alertOpen(tokens, idx, options, env, self).replace('<div ', `<div${lineAttr(tokens[idx])} `);
    const mathBlock = rules.math_block;
    rules.math_block = (tokens, idx, options, env, self) =>
        `<div class="math-block"${lineAttr(tokens[idx])}>${mathBlock(tokens, idx, options, env, self)}${control(nonce, 'edit')}</div>\n`;
    rules.html_block = (tokens, idx) =>
        tokens[idx].meta?.grouped
            ? tokens[idx].content
            : `<div class="html-block"${lineAttr(tokens[idx])}>${tokens[idx].content}</div>\n`;
    rules.html_group_open = (tokens, idx) => `<div class="html-block"${lineAttr(tokens[idx])}>`;
    rules.html_group_close = (tokens, idx) => `${tokens[idx].content}</div>\n`;
    rules.fence = (tokens, idx) => {
        const token = tokens[idx];
        const language = md.utils.unescapeAll(token.info).trim().split(/\s+/)[0].toLowerCase();
        if (language === 'mermaid') {
            return `<div class="mermaid"${lineAttr(token)}><pre class="mermaid-source">${escape(token.content)}</pre>${control(nonce, 'edit')}</div>\n`;
        }
        if (language === 'math') {
            return `<div class="math-block"${lineAttr(token)}>${renderMath(token.content)}${control(nonce, 'edit')}</div>\n`;
        }
        let body = escape(token.content);
        if (language && hljs.getLanguage(language) && token.content.length <= highlightLimit) {
            body = hljs.highlight(token.content, { language, ignoreIllegals: true }).value;
        }
        const cls = language ? ` language-${escape(language)}` : '';
        return (
            `<div class="code-block"${lineAttr(token)}><pre><code class="hljs${cls}">${body}</code></pre>` +
            `${control(nonce, 'copy')}${control(nonce, 'edit')}</div>\n`
        );
    };
    rules.code_block = (tokens, idx) =>
        `<div class="code-block"${lineAttr(tokens[idx])}><pre><code>${escape(tokens[idx].content)}</code></pre>` +
        `${control(nonce, 'copy')}${control(nonce, 'edit')}</div>\n`;

    function renderMath(tex) {
        return katexLib.renderToString(tex, { displayMode: true, throwOnError: false });
    }
    return md;
}
