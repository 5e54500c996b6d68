#pragma once
// The document library's pages in the page factory.

namespace app {
void registerLibraryPages();
}
