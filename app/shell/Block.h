#pragma once

#include <QList>
#include <QString>

// A ready-made Markdown block of the Insert menus: its English title, the text to insert (lines separated by
// line feeds) and the part of it selected afterwards.
struct Block {
    QString title;
    QString text;
    QString selection;

    // The ten blocks, in menu order: four diagrams, then equation, table, task list, code block, note, footnote.
    static const QList<Block>& all();
};
