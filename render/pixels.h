// Drawing straight into the pixels of an offscreen picture (ARGB8888), for
// the copies SDL's software renderer spends most of a frame on: a picture
// copied pixel for pixel, blended by its alpha (with a colour and an opacity
// multiplied in), and a filled rectangle blended over what is there. Blending
// is the usual "over": colour = source x alpha + target x (1 - alpha),
// alpha = source alpha + target alpha x (1 - source alpha), to within one step
// of SDL's own. The rectangles must lie inside both pictures.
#pragma once
#include <SDL.h>

#include <cstdint>

#include "engine/types.h"

namespace render {

// Replaces the target's pixels with the source's.
void copyPixels(const SDL_Surface* src, const SDL_Rect& from, SDL_Surface* dst, int x, int y);
// Blends the source's pixels over the target's; `color` multiplies the
// source's colour and `alpha` its alpha.
void blendPixels(const SDL_Surface* src, const SDL_Rect& from, SDL_Surface* dst, int x, int y, engine::Color3 color,
                 uint8_t alpha);
// The same blend done in the lanes asked for: the widest the processor has
// (AVX2, eight pixels a step, where it is there; what blendPixels uses) or
// SSE2's four. Both do the same arithmetic and give the same pixels.
namespace pixels_detail {
enum class Lanes { Widest, Sse2 };
void blendPixels(Lanes lanes, const SDL_Surface* src, const SDL_Rect& from, SDL_Surface* dst, int x, int y,
                 engine::Color3 color, uint8_t alpha);
}  // namespace pixels_detail
// Blends a colour of the given alpha over a rectangle of the target.
void blendFill(SDL_Surface* dst, const SDL_Rect& r, engine::Color3 color, uint8_t alpha);

}  // namespace render
