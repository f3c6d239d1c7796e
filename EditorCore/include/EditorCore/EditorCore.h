#pragma once

#include <EditorCore/Conversion.h>
#include <EditorCore/DocumentStatistics.h>
#include <EditorCore/Editing.h>
#include <EditorCore/Graphemes.h>
#include <EditorCore/Highlighting.h>
#include <EditorCore/Markdown.h>
#include <EditorCore/MarkdownFile.h>
#include <EditorCore/Navigation.h>
#include <EditorCore/ProjectItem.h>
#include <EditorCore/QuickSearch.h>
#include <EditorCore/SelectionCommands.h>
#include <EditorCore/Spelling.h>
#include <EditorCore/Templates.h>
#include <EditorCore/Text.h>
#include <EditorCore/TextLines.h>
