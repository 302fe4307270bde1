// The picture decoders (SDL_image, with its PNG, JPEG, TIFF and WebP
// libraries and theirs), opened while the program runs rather than by the
// loader before `main`: seven libraries, about 1 ms of CPU at every start,
// and a headless run reads the sizes of its PNG and JPEG pictures without
// them. A library once opened stays for the life of the process.
#pragma once

struct SDL_Surface;
struct SDL_RWops;

namespace render {

// Begins opening the decoders on a thread of its own (once; a later call does
// nothing). The first picture read waits for it only if it is not done.
void openPictureLibraryAhead();

// Reads a picture file into a new surface (freed with SDL_FreeSurface); null
// with SDL's error text set when it cannot be read or there are no decoders.
SDL_Surface* loadPicture(const char* file);

// The same from bytes already read: `source` is closed in every case; `type`
// is the file's extension (SDL_image's hint), or null to tell by the bytes.
SDL_Surface* loadPicture(SDL_RWops* source, const char* type);

}  // namespace render
