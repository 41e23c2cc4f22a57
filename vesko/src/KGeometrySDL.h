#pragma once

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Vertex;

// Where the engine hands triangles to SDL. SDL's software renderer works out each pixel of a
// triangle in 32-bit integers: twice the triangle's area in half pixels times the texel row or column
// of a corner. A triangle large on the screen and drawn from far down or right in its texture passes
// that range, and SDL then draws part of it, from the wrong texels, or reads outside the texture;
// so does any triangle over about 8,000 pixels across. On that renderer such triangles are cut into
// pieces that stay within it, and the pieces that lie wholly off the drawing are left out; a quad
// whose texture rectangle is drawn as a parallelogram (every picture the engine blits) is cut on
// whole texels, so every piece samples the texels the whole quad would. Other renderers, and
// triangles small enough, are handed to SDL as they are.
class KGeometrySDL {
public:
    // As SDL_RenderGeometry (indices may be null: the vertices in threes); returns SDL's answer.
    static int render(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Vertex* vertices, int vertexCount,
                      const int* indices, int indexCount);
};
