#pragma once

#include <EditorCore/Editing.h>
#include <EditorCore/Markdown.h>
#include <EditorCore/MarkdownFile.h>
#include <EditorCore/ProjectItem.h>
#include <EditorCore/QuickSearch.h>
#include <EditorCore/Text.h>
