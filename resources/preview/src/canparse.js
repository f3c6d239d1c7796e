// Mermaid checks the links of "click … href" with URL.canParse, which the web engine of Qt 6.4 lacks;
// without it such a diagram fails to draw. Imported before Mermaid.

export function provideCanParse(URL) {
    if (typeof URL.canParse === 'function') return;
    URL.canParse = (url, base) => {
        try {
            new URL(url, base);
            return true;
        } catch {
            return false;
        }
    };
}

provideCanParse(globalThis.URL);
