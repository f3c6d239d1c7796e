// The rendered chunks sit in groups of a few dozen, each a <div class="group"> child of <main>. A group the
// reader cannot see costs the engine no style, layout or paint (content-visibility: auto, see style.css), and
// an edit lays out only its own group: so the page's cost follows what is on screen, not the document's
// length. Where groups start depends on the chunks' text alone (a hash, not a count from the top), so the
// same text is always grouped the same, and an edit moves no group boundary far from it.
//
// Source lines of blocks in groups far from the screen are written into their "data-line" attributes once
// the group comes near it (or when asked for), not on every edit above them.

const minimum = 64; // chunks a group holds before a chunk may start the next one
const maximum = 512; // chunks a group holds at most (text that repeats itself has no varied hash)
const pixelsPerLine = 24; // what a source line takes rendered, about: a group's size until it is drawn

/// Whether a chunk of this text may start a group: headings often (the page's spacing is kept exactly
/// there, see style.css), other chunks seldom.
export function mayStartGroup(text) {
    let hash = 0x811c9dc5;
    const end = Math.min(text.length, 256);
    for (let i = 0; i < end; i++) hash = Math.imul(hash ^ text.charCodeAt(i), 0x01000193);
    hash >>>= 0;
    return /^#{1,6}(?:[ \t]|$)/.test(text) ? hash % 8 === 0 : hash % 128 === 0;
}

export class Groups {
    /// `records()` gives the renderer's records, in document order; each gets `group` (the element that holds
    /// its nodes) and, when it starts that group, `start` (the same element).
    constructor(
        main,
        records,
        { observe = typeof main.ownerDocument.defaultView?.IntersectionObserver === 'function' } = {},
    ) {
        this.main = main;
        this.records = records;
        this.near = new Set(); // groups on or near the screen
        this.observer = observe
            ? new main.ownerDocument.defaultView.IntersectionObserver((entries) => this.seen(entries), {
                  rootMargin: '100% 0px',
              })
            : null;
    }

    /// Puts the nodes of records [first, last) where they belong, and regroups around them as far as the
    /// edit changed where groups start.
    place(first, last) {
        const records = this.records();
        let index = Math.min(first, records.length - 1);
        while (index > 0 && !records[index].start) index--;
        const retired = [];
        let group = null;
        let previous = null; // the node placed last in `group`
        let count = 0;
        let lines = 0;
        index = Math.max(index, 0);
        for (let i = index; i < records.length; i++) {
            const record = records[i];
            // The walk begins at a start, which earlier walks decided.
            const starts =
                i === index || (!record.unscanned && ((count >= minimum && record.mayStart) || count >= maximum));
            if (i >= last) {
                // From a start that stays a start on, everything is as it was; records still waiting are
                // placed, with what follows them, once they are rendered.
                if (starts && record.start) break;
                if (record.waiting && !record.start) break;
            }
            if (starts) {
                if (group) this.estimate(group, lines);
                if (!record.start) {
                    record.start = this.main.ownerDocument.createElement('div');
                    record.start.className = 'group';
                    this.main.insertBefore(record.start, group ? group.nextSibling : this.main.firstChild);
                    this.observer?.observe(record.start);
                }
                group = record.start;
                previous = null;
                count = 0;
                lines = 0;
            } else if (record.start) {
                retired.push(record.start);
                record.start = null;
            }
            record.group = group;
            count += 1;
            lines += (i + 1 < records.length ? records[i + 1].line : record.line + 1) - record.line;
            for (const node of record.nodes) {
                if (node.parentNode !== group || node.previousSibling !== previous) {
                    group.insertBefore(node, previous ? previous.nextSibling : group.firstChild);
                }
                previous = node;
            }
            if (record.stale && this.isNear(group)) this.freshen(record);
        }
        if (group) this.estimate(group, lines);
        for (const element of retired) this.drop(element);
    }

    /// A group element no record starts any more.
    drop(element) {
        this.observer?.unobserve(element);
        this.near.delete(element);
        element.remove();
    }

    estimate(group, lines) {
        const size = `auto ${Math.max(1, lines) * pixelsPerLine}px`;
        if (group.style.containIntrinsicSize !== size) group.style.containIntrinsicSize = size;
    }

    isNear(group) {
        return !this.observer || this.near.has(group);
    }

    /// The record's blocks move to source line `line`: written now when its group is near the screen.
    moveTo(record, line) {
        if (record.line === line) return;
        record.line = line;
        if (record.group && !this.isNear(record.group)) record.stale = true;
        else this.freshen(record);
    }

    freshen(record) {
        for (const [element, relative] of record.lineElements)
            element.setAttribute('data-line', String(relative + record.line));
        record.stale = false;
    }

    /// Writes the source lines of every block of the group that holds `element`.
    freshenAround(element) {
        const group = element?.closest?.('.group');
        if (group && !this.isNear(group)) this.freshenGroup(group);
    }

    freshenGroup(group) {
        const records = this.records();
        const owner = records.findIndex((record) => record.start === group);
        for (let i = owner; i >= 0 && i < records.length && records[i].group === group; i++) {
            if (records[i].stale) this.freshen(records[i]);
        }
    }

    seen(entries) {
        for (const entry of entries) {
            if (!entry.isIntersecting) {
                this.near.delete(entry.target);
            } else if (!this.near.has(entry.target)) {
                this.near.add(entry.target);
                this.freshenGroup(entry.target);
            }
        }
    }
}
