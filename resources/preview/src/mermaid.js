// Loaded on demand, when a document first shows a diagram.
import mermaid from 'mermaid';

window.mermaid = mermaid;
