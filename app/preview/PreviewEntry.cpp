// The entry point of the preview module, resolved by name when the module is loaded.
#include <type_traits>

#include "Preview.h"
#include "PreviewController.h"

extern "C" Q_DECL_EXPORT PreviewController* quilloryMakePreview(PreviewHost& host) { return new Preview(host); }

static_assert(std::is_same_v<decltype(quilloryMakePreview), MakePreview>);
