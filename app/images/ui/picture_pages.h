#pragma once
// Registers the picture and QR pages with the page factory, so screens of
// other features open them by name.

namespace app {

// "DetailedImage": args "images" (texts: links or built-in picture paths)
// and "initialIndex". "QRCodeDisplayPage": args "data", "title", and
// optionally "subtitle", "profileImage", "name".
void registerPicturePages();

}  // namespace app
