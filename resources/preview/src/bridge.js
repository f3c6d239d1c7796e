// The page's end of the web channel: messages to the object "editor", queued until the channel is
// up. Every message carries the revision of the rendering it refers to.

export class Bridge {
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

    send(call) {
        if (this.editor) call(this.editor); else this.queue.push(call);
    }

    /// Posts an action about the current rendering; nothing is posted before the first render.
    post(action, fields = {}) {
        if (this.revision === null) return;
        const message = { ...fields, action, revision: this.revision };
        this.send((editor) => editor.post(message));
    }

    /// Answers a script the application is awaiting.
    reply(request, ok, value) {
        this.send((editor) => editor.reply(request, ok, value));
    }
}
