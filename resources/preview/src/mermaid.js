// Loaded on demand, when a document first shows a diagram.
import './canparse.js';
import mermaid from 'mermaid';

window.mermaid = mermaid;
