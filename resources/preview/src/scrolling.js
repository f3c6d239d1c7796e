// Keeps the page at the place of the source the application asks for, and tells it where the reader
// scrolled. A place is a source line and how far through it the top of the view is: between the tops of
// the two blocks that carry the lines around it, the page is interpolated by line, so the same paragraph
// is at the top of both panes whatever pictures or diagrams make the page taller than its source. Only
// scrolling that follows the reader's own input (wheel, keys, a press on the scroll bar or a link) is
// reported, so the page never answers a place it was sent: the panes do not chase each other.

const readerWindow = 400; // ms after the reader's input in which scrolling is theirs
const settleFrames = 6; // frames in which a place is found again while the sizes around it change

export class Scroller {
    constructor(window, main, renderer, bridge) {
        this.window = window;
        this.main = main;
        this.renderer = renderer;
        this.bridge = bridge;
        this.place = null; // { line, within, edge }: what the page shows at its top, as asked or as reported
        this.readerUntil = 0;
        this.reporting = false;
        const reader = () => {
            this.readerUntil = window.performance.now() + readerWindow;
        };
        for (const type of ['wheel', 'keydown', 'mousedown', 'touchstart']) {
            window.addEventListener(type, reader, { capture: true, passive: true });
        }
        window.addEventListener('scroll', () => this.scrolled(), { passive: true });
        // A narrower or wider page (split and reading mode), and blocks above the place that take their real
        // sizes as they are drawn or come in as the rest of a long document is rendered, leave the page at the
        // same place.
        const keep = () => {
            if (this.place && !this.readerScrolling()) this.apply(this.place);
        };
        window.addEventListener('resize', keep);
        if (typeof window.ResizeObserver === 'function') new window.ResizeObserver(keep).observe(main);
    }

    readerScrolling() {
        return this.window.performance.now() < this.readerUntil;
    }

    /// Shows the place of the source at the top: `edge` -1 the very top, 1 the very bottom, 0 `within` of the
    /// way through source `line`. Ignored while the reader scrolls the page.
    follow(line, within, edge) {
        if (this.readerScrolling()) return;
        const place = { line, within: Math.min(1, Math.max(0, within)), edge };
        this.place = place;
        this.apply(place);
        // Groups near the place are known to be near it, and drawn at their real sizes, in the frames after.
        const again = (frames) => {
            if (this.place !== place || this.readerScrolling()) return;
            this.apply(place);
            if (frames > 0) this.window.requestAnimationFrame?.(() => again(frames - 1));
        };
        this.window.requestAnimationFrame?.(() => again(settleFrames));
    }

    /// Brings the block of source `line` to the top, as the reader asked for it (reported as theirs).
    showLine(line) {
        this.readerUntil = 0;
        this.follow(line, 0, 0);
        this.report();
    }

    apply(place) {
        const root = this.window.document.documentElement;
        const bottom = Math.max(0, root.scrollHeight - this.window.innerHeight);
        let y = 0;
        if (place.edge > 0) y = bottom;
        else if (place.edge === 0) y = this.positionOf(place.line + place.within) ?? 0;
        this.window.scrollTo(0, Math.min(bottom, Math.max(0, y)));
    }

    scrolled() {
        if (!this.readerScrolling()) return;
        // A drag on the scroll bar or a flung wheel goes on past the input that started it.
        this.readerUntil = this.window.performance.now() + readerWindow;
        if (this.reporting) return;
        this.reporting = true;
        const report = () => {
            this.reporting = false;
            this.report();
        };
        if (this.window.requestAnimationFrame) this.window.requestAnimationFrame(report);
        else report();
    }

    report() {
        const place = this.placeAtTop();
        this.place = place;
        if (place.edge < 0) this.bridge.post('scroll', { edge: 'top' });
        else if (place.edge > 0) this.bridge.post('scroll', { edge: 'bottom' });
        else this.bridge.post('scroll', { line: place.line, within: place.within });
    }

    placeAtTop() {
        const root = this.window.document.documentElement;
        const y = this.window.scrollY;
        if (y <= 0) return { line: 0, within: 0, edge: -1 };
        if (y >= root.scrollHeight - this.window.innerHeight - 1) return { line: 0, within: 0, edge: 1 };
        // Positions that come out a hair short of a line's start are that line.
        const at = Math.round(this.lineAt(y) * 1e6) / 1e6;
        const line = Math.floor(at);
        return { line, within: at - line, edge: 0 };
    }

    top(element) {
        return element.getBoundingClientRect().top + this.window.scrollY;
    }

    /// The blocks of a group and the first of the group after it, in document order, with their lines.
    blocksAround(index) {
        const groups = this.main.children;
        const blocks = [];
        for (let n = index; n < groups.length && n <= index + 1; n++) {
            this.renderer.groups.freshenGroup(groups[n]);
            for (const element of groups[n].querySelectorAll('[data-line]')) {
                blocks.push({ element, line: Number(element.getAttribute('data-line')) });
                if (n > index) return blocks;
            }
        }
        return blocks;
    }

    /// The source position (a line with a fraction) at page position `y`.
    lineAt(y) {
        const groups = this.main.children;
        let low = 0;
        let high = groups.length - 1;
        while (low < high) {
            const middle = (low + high + 1) >> 1;
            if (this.top(groups[middle]) <= y) low = middle;
            else high = middle - 1;
        }
        const blocks = this.blocksAround(low);
        let before = null;
        let after = null;
        for (const block of blocks) {
            if (this.top(block.element) <= y) before = block;
            else if (before && block.line > before.line) {
                after = block;
                break;
            }
        }
        if (!before) return blocks.length > 0 ? blocks[0].line : 0;
        const from = this.top(before.element);
        if (!after) {
            const height = before.element.getBoundingClientRect().height;
            return before.line + (height > 0 ? Math.min(0.999, (y - from) / height) : 0);
        }
        return before.line + ((y - from) / Math.max(1, this.top(after.element) - from)) * (after.line - before.line);
    }

    /// The page position of source position `at` (a line with a fraction); none when nothing is rendered.
    positionOf(at) {
        const line = Math.floor(at);
        const group = this.renderer.groupOf(line);
        if (!group) return null;
        const blocks = this.blocksAround([...this.main.children].indexOf(group));
        let before = null;
        let after = null;
        for (const block of blocks) {
            if (block.line <= line) before = block;
            else if (before) {
                after = block;
                break;
            }
        }
        if (!before) return blocks.length > 0 ? this.top(blocks[0].element) : null;
        const from = this.top(before.element);
        const to = after ? this.top(after.element) : from + before.element.getBoundingClientRect().height;
        const span = after ? after.line - before.line : 1;
        return from + ((at - before.line) / Math.max(1, span)) * (to - from);
    }
}
