import { createPreview, mermaidLoader } from './preview.js';

window.preview = createPreview(window, { loadMermaid: mermaidLoader(document) });
