#pragma once
// Registers the picture pages with the page factory, so screens of other
// features open them by name.

namespace app {

// "DetailedImage": args "images" (texts: links or built-in picture paths)
// and "initialIndex".
void registerPicturePages();

}  // namespace app
