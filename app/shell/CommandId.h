#pragma once

// The name of every menu command. A menu item carries the id of the command it runs (CommandRegistry::of finds
// its row); the menus, the header buttons, the palette and the tests name commands by these ids, never by text.
enum class CommandId {
    // Quillory
    about,
    setDefaultApp,
    quit,
    // File
    newDocument,
    newTab,
    open,
    openFolder,
    openRecentDocument,  // each document of Open Recent; its URL is the item's data
    clearRecentDocuments,
    close,
    save,
    saveAs,
    saveAll,
    revertToSaved,
    printPreview,
    // Edit
    undo,
    redo,
    cut,
    copy,
    paste,
    selectAll,
    find,
    findNext,
    findPrevious,
    findAndReplace,
    // Format
    bold,
    italic,
    inlineCode,
    link,
    insertBlock,
    // Go
    commandPalette,
    quickOpen,
    goToHeading,
    goToLine,
    findInFolder,
    documentOutline,
    // View
    sourceMode,
    splitMode,
    readingMode,
    zoomIn,
    zoomOut,
    actualSize,
    toggleFullScreen,
    // Window
    minimize,
    zoomWindow,
    bringAllToFront,
    // Help
    keyboardShortcuts,
    sendFeedback,
    draftFeedback,
    exampleDocument,
    thirdPartyNotices,
    // Every row of the extra command table, in whichever menu: the row itself is the item's data (ExtraCommand::of).
    extra,
};
