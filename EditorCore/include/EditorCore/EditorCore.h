#pragma once

#include <EditorCore/Conversion.h>
#include <EditorCore/DocumentStatistics.h>
#include <EditorCore/Editing.h>
#include <EditorCore/Markdown.h>
#include <EditorCore/MarkdownFile.h>
#include <EditorCore/Navigation.h>
#include <EditorCore/ProjectItem.h>
#include <EditorCore/QuickSearch.h>
#include <EditorCore/SelectionCommands.h>
#include <EditorCore/Templates.h>
#include <EditorCore/Text.h>
