// mesure/png.cpp — écriture PNG par l'interface simplifiée de libpng.
#include "mesure/png.h"

#include <png.h> // png_image, png_image_write_to_stdio()

// Hands a tightly packed RGB buffer to libpng's simplified API and turns its nonzero success into
// 0.
int pngEcrit(FILE *flux, int largeur, int hauteur, const unsigned char *rvb)
{
    if (largeur <= 0 || hauteur <= 0 || rvb == nullptr)
        return 1;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(largeur);
    image.height = static_cast<png_uint_32>(hauteur);
    image.format = PNG_FORMAT_RGB;
    // The stride counts components, 3000 for a width of 1000; being positive, it puts the first
    // row on top.
    const int reussi = png_image_write_to_stdio(&image, flux, 0, rvb, 3 * largeur, nullptr);
    png_image_free(&image);
    return reussi != 0 ? 0 : 1;
}
