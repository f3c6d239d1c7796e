import js from '@eslint/js';
import globals from 'globals';

// The recommended rules catch real faults; layout is prettier's business, not the linter's.
export default [
    { ignores: ['dist/'] },
    js.configs.recommended,
    // Leaving out a field by destructuring the rest is the idiom for "all but these".
    { rules: { 'no-unused-vars': ['error', { ignoreRestSiblings: true }] } },
    { files: ['src/**/*.js'], languageOptions: { globals: globals.browser } },
    { files: ['test/**/*.js', '*.js', '*.mjs'], languageOptions: { globals: globals.node } },
];
