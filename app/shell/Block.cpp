/*
 * Hands out one fixed list of Markdown snippets, built on the first call and shared by reference
 * for the rest of the run.
 */
#include "shell/Block.h"

const QList<Block>& Block::all() {
    // Every selection occurs word for word in its text, so an edited text must keep it; some occur
    // twice, as Alice does in the sequence diagram.
    static const QList<Block> blocks{
        {"Flowchart", "```mermaid\nflowchart LR\n  A[Input] --> B[Process] --> C[Output]\n```", "Input"},
        {"Sequence Diagram", "```mermaid\nsequenceDiagram\n  Alice->>Bob: Hello\n  Bob-->>Alice: Hi!\n```", "Alice"},
        {"State Diagram",
         "```mermaid\nstateDiagram-v2\n  [*] --> Draft\n  Draft --> Published\n  Published --> [*]\n```", "Draft"},
        {"Pie Chart", "```mermaid\npie title Time\n  \"Write\" : 60\n  \"Review\" : 40\n```", "Time"},
        {"Equation", "$$\nE = mc^2\n$$", "E = mc^2"},
        {"Table", "| Name | Value |\n| --- | ---: |\n| Item | 1 |", "Name"},
        {"Task List", "- [ ] Task\n- [ ] Next step", "Task"},
        {"Code Block", "```swift\nprint(\"Hello\")\n```", "swift"},
        {"Note", "> [!NOTE]\n> Add a note", "Add a note"},
        {"Footnote", "Reference[^1]\n\n[^1]: Note", "Reference"},
    };
    return blocks;
}
