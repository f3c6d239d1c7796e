#pragma once

// How the web engine behind every preview runs; settled once, before the engine starts.
namespace PreviewEngine {

// Must run before the first web engine profile exists; PreviewScheme::profile() runs it first.
void configure();

}  // namespace PreviewEngine
