// The page's end of the web channel: messages to the object "editor", queued until the channel is
// up. Every message carries the revision of the rendering it refers to and the secret the application
// gave this page when it loaded, which lives here and nowhere the document's content can read it.

export class Bridge {
    #secret = null;

    constructor(window) {
        this.revision = null;
        this.editor = null;
        this.queue = [];
        const { qt, QWebChannel } = window;
        if (qt?.webChannelTransport && typeof QWebChannel === 'function') {
            new QWebChannel(qt.webChannelTransport, (channel) => {
                this.editor = channel.objects.editor;
                for (const send of this.queue.splice(0)) send(this.editor);
            });
        }
    }

    /// Takes the page's secret; only the first call counts (the application makes it as the page loads).
    start(secret) {
        if (this.#secret === null && typeof secret === 'string' && secret.length > 0) this.#secret = secret;
    }

    send(call) {
        if (this.editor) call(this.editor);
        else this.queue.push(call);
    }

    /// Posts an action about the current rendering; nothing is posted before the first render.
    post(action, fields = {}) {
        if (this.revision === null || this.#secret === null) return;
        const message = { ...fields, action, revision: this.revision, secret: this.#secret };
        this.send((editor) => editor.post(message));
    }

    /// Answers a script the application is awaiting, by the token the script was given.
    reply(request, ok, value) {
        this.send((editor) => editor.reply(request, ok, value));
    }
}
