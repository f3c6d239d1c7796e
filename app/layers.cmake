# The layers of the application, lowest first, and what each may use: the one source of the libraries' links
# and include roots, the wrong-way probes of tests/layering and the README's table of layers (the form of a row:
# cmake/Layers.cmake). A layer's include path holds its own headers and those of the layers it may use, and
# nothing else, so an include against the table does not compile. After a change here, rewrite the README's
# table with `cmake -DUPDATE=ON -P cmake/LayersReadme.cmake`.

quillory_layer(core KIND core TARGET EditorCore
    FOLDER EditorCore HEADERS EditorCore/include/EditorCore
    ROLE "the pure library (C++20 + ICU, no Qt): edits, line actions, Markdown rules, search, the file codec")

quillory_layer(platform KIND library TARGET QuilloryPlatform
    FOLDER app/platform
    ROLE "desktop services: key names, the default Markdown app, the file manager, menu style, the program's files"
    LIBRARIES Qt6::Core Qt6::Gui Qt6::Widgets Qt6::DBus)

quillory_layer(commands KIND library TARGET QuilloryShell
    FOLDER app/shell
    ROLE "commands and application services: the command table and menus, settings, translations, alerts, \
one instance per user"
    USES core platform
    LIBRARIES Qt6::Widgets Qt6::Svg Qt6::Network)

quillory_layer(source KIND library TARGET QuillorySource
    FOLDER app/source
    ROLE "the source view: QScintilla with several carets, colouring, the find bar, spelling"
    USES core platform commands
    LIBRARIES QScintilla::QScintilla)

# The preview module is loaded at run time, so the window knows it only through these headers (two of them
# header-only helpers the module uses as well).
quillory_layer(preview-interface KIND interface TARGET QuilloryPreviewInterface
    HEADERS app/preview/PreviewController.h app/preview/PreviewHost.h app/platform/ResourcePaths.h
            app/source/QtText.h
    ROLE "what the window and the preview module share"
    USES core
    LIBRARIES Qt6::Core)

quillory_layer(window KIND library TARGET QuilloryWindow
    FOLDER app/window
    ROLE "the editor window: tabs, panes, header buttons, the notice bar, the preview's host"
    USES core platform commands source preview-interface)

quillory_layer(workspace KIND library TARGET QuilloryWorkspace
    FOLDER app/workspace
    ROLE "folders opened as workspaces: the sidebar's tree, watching the disk"
    USES core platform commands source preview-interface window)

quillory_layer(documents KIND library TARGET QuilloryDocument
    FOLDER app/document
    ROLE "files: reading, saving, the recovery journal, changes made outside, recent documents"
    USES core platform commands source preview-interface window workspace)

# Beside the documents: the window opens the panel through window/EditorPanel.h only.
quillory_layer(quick-panel KIND library TARGET QuilloryQuickPanel
    FOLDER app/quickpanel
    ROLE "the quick panel: palette, shortcut explorer, file finder, heading and line jumps, search in a folder"
    USES core platform commands source preview-interface window workspace)

quillory_layer(preview KIND module TARGET quillory-preview
    FOLDER app/preview
    ROLE "the rendered preview (the web engine), a module loaded on first use so that start-up never loads it"
    USES core preview-interface
    LIBRARIES Qt6::Core Qt6::Gui Qt6::Widgets Qt6::PrintSupport Qt6::Quick Qt6::WebEngineCore
              Qt6::WebEngineWidgets Qt6::WebChannel)

quillory_layer(application KIND program TARGET QuilloryApp
    FOLDER app
    ROLE "the `quillory` executable (`main.cpp`) and everything it links (so do the tests and benchmarks)"
    USES core platform commands source preview-interface window workspace documents quick-panel)
