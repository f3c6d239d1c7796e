// Work that follows the insertion of freshly rendered nodes: local pictures are asked of the
// application, Mermaid diagrams are drawn. Kept nodes are never revisited.

const imageWait = 3000; // ms a print or copy waits for pictures the application may never send
// Mermaid's dark theme draws pie slices in near-black; these keep them apart on a dark page.
const darkPie = [
    '#4493f8',
    '#3fb950',
    '#d29922',
    '#ab7df8',
    '#f85149',
    '#39c5cf',
    '#db61a2',
    '#e3b341',
    '#8b949e',
    '#56d364',
    '#79c0ff',
    '#ffa657',
];
const darkVariables = Object.fromEntries(darkPie.map((colour, i) => [`pie${i + 1}`, colour]));
Object.assign(darkVariables, {
    pieStrokeColor: '#1e1f22',
    pieOuterStrokeColor: '#3d424a',
    pieSectionTextColor: '#0d1117',
});
// A node that links somewhere ("click … href") reads as the page's links do: in the link colour, underlined
// under the pointer. Mermaid scopes these rules to the diagram, where they outweigh its own label colours.
const diagramLinks =
    'a span, a p { color: var(--link); } a text, a tspan { fill: var(--link); }' +
    ' a:hover span, a:hover p, a:hover text, a:hover tspan { text-decoration: underline; }';

export class Enhancer {
    constructor(document, bridge, loadMermaid) {
        this.document = document;
        this.bridge = bridge;
        this.loadMermaid = loadMermaid;
        this.pending = new Map(); // id → <img> waiting for its data
        this.pictures = new Map(); // path → data URL last received
        this.counter = 0;
        this.diagrams = new Map(); // theme + source → SVG text
        this.drawing = Promise.resolve();
        this.dark = false;
        this.imageWaiters = [];
    }

    /// After a rendering (`again`: pictures still missing are asked for again, see below) or after
    /// chunks of the same rendering that waited (only their own pictures are asked for).
    enhance(nodes, again = true) {
        const images = [];
        const diagrams = [];
        for (const node of nodes) {
            if (node.nodeType !== 1) continue;
            if (node.matches('img[data-path]')) images.push(node);
            images.push(...node.querySelectorAll('img[data-path]'));
            if (node.matches('.mermaid')) diagrams.push(node);
            diagrams.push(...node.querySelectorAll('.mermaid'));
        }
        const fresh = new Map();
        for (const image of images) {
            const id = `picture-${++this.counter}`;
            image.id = id;
            const known = this.pictures.get(image.dataset.path);
            if (known) image.src = known;
            fresh.set(id, image);
        }
        // Pictures still missing are asked for again with every rendering, as an answer for an
        // older revision is dropped by the application.
        if (again) {
            for (const [id, image] of this.pending) {
                if (!image.isConnected) this.pending.delete(id);
                else this.bridge.post('image', { path: image.dataset.path, id });
            }
        }
        for (const [id, image] of fresh) {
            this.pending.set(id, image);
            this.bridge.post('image', { path: image.dataset.path, id });
        }
        this.settleImages();
        if (diagrams.length > 0) this.draw(diagrams);
    }

    image(id, url) {
        const image = this.pending.get(id);
        if (!image || typeof url !== 'string' || !url.startsWith('data:image/')) return;
        this.pending.delete(id);
        image.src = url;
        this.pictures.set(image.dataset.path, url);
        this.settleImages();
    }

    settleImages() {
        if (this.pending.size > 0) return;
        for (const resolve of this.imageWaiters.splice(0)) resolve();
    }

    setDark(dark) {
        if (dark === this.dark) return;
        this.dark = dark;
        const drawn = [...this.document.querySelectorAll('main .mermaid')];
        if (drawn.length > 0) this.draw(drawn);
    }

    draw(elements) {
        this.drawing = this.drawing.then(() => this.drawAll(elements));
    }

    async drawAll(elements) {
        let mermaid;
        try {
            mermaid = await this.loadMermaid();
        } catch {
            return;
        }
        const theme = this.dark ? 'dark' : 'default';
        mermaid.initialize({
            startOnLoad: false,
            securityLevel: 'strict',
            theme,
            fontFamily: 'inherit',
            themeVariables: this.dark ? darkVariables : {},
            themeCSS: diagramLinks,
        });
        for (const element of elements) {
            if (!element.isConnected) continue;
            const source = element.querySelector('.mermaid-source')?.textContent ?? '';
            const key = `${theme}\u0000${source}`;
            let svg = this.diagrams.get(key);
            if (svg === undefined) {
                const id = `diagram-${++this.counter}`;
                try {
                    // Parsing first keeps Mermaid from drawing its own error picture into the page.
                    await mermaid.parse(source);
                    ({ svg } = await mermaid.render(id, source));
                } catch (error) {
                    svg = null;
                    this.document.getElementById(`d${id}`)?.remove();
                    this.showError(element, error);
                }
                if (svg !== null) this.diagrams.set(key, svg);
            }
            if (svg) this.show(element, svg);
        }
    }

    show(element, svg) {
        let target = element.querySelector('.mermaid-diagram');
        if (!target) {
            target = this.document.createElement('div');
            target.className = 'mermaid-diagram';
            element.prepend(target);
        }
        target.innerHTML = svg;
        element.classList.add('drawn');
        element.classList.remove('failed');
    }

    showError(element, error) {
        let target = element.querySelector('.mermaid-error');
        if (!target) {
            target = this.document.createElement('div');
            target.className = 'mermaid-error';
            element.prepend(target);
        }
        target.textContent = String(error?.message ?? error).split('\n')[0];
        element.classList.add('failed');
    }

    /// Settles when diagrams are drawn and pictures have arrived (or stopped being waited for).
    ready() {
        const images =
            this.pending.size === 0
                ? Promise.resolve()
                : new Promise((resolve) => {
                      this.imageWaiters.push(resolve);
                      setTimeout(resolve, imageWait);
                  });
        return Promise.all([this.drawing, images]).then(() => undefined);
    }
}
