import { createPreview, mermaidLoader } from './preview.js';

// The application calls it by this name: nothing else in the page may take the name over.
Object.defineProperty(window, 'preview', {
    value: createPreview(window, { loadMermaid: mermaidLoader(document) }),
    enumerable: true,
});
