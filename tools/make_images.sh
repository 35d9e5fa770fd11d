#!/usr/bin/env bash
# Makes the controller's two images from their drawings in controller/images/:
#   kambrelix.ico  ICON_1: one 32 x 32 image, 4 bits per pixel (16 colours),
#                  with its transparency mask            (from icon.mvg)
#   dessin.bmp     DESSIN_1: 320 x 182, 8 bits per pixel, BI_RLE8, a full
#                  256-colour table                      (from flag.mvg, dessin.mvg)
# Both files are committed, so a build never needs this script; run it after
# changing a drawing. Needs ImageMagick 6 and the DejaVu fonts (Debian package
# fonts-dejavu-core); nothing is fetched.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
images=$root/controller/images
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() { echo "make_images: $*" >&2; exit 1; }

for font in DejaVu-Sans DejaVu-Sans-Bold; do
  convert -list font | grep -qx "  Font: $font" ||
    fail "font $font not known to ImageMagick (install fonts-dejavu-core)"
done

# Little-endian unsigned integer of WIDTH bytes at OFFSET in FILE.
le() { od -An -t "u$3" -j "$2" -N "$3" --endian=little "$1" | tr -d ' '; }

# The icon. No "-type Palette" here: it would drop the alpha channel, and the
# icon's transparency mask would come out all opaque. With 16 colours or fewer
# ImageMagick writes a 4-bit image with a 16-entry table by itself.
convert -background none MVG:"$images/icon.mvg" -colors 16 ICO:"$work/kambrelix.ico"
ico=$work/kambrelix.ico
[ "$(le "$ico" 4 2)" = 1 ] || fail "icon: more than one image"
[ "$(le "$ico" 6 1)" = 32 ] && [ "$(le "$ico" 7 1)" = 32 ] || fail "icon: not 32 x 32"
[ "$(le "$ico" 8 1)" = 16 ] && [ "$(le "$ico" 12 2)" = 4 ] || fail "icon: not 16 colours in 4 bits"
dib=$(le "$ico" 18 4)
[ "$(le "$ico" $((dib + 14)) 2)" = 4 ] || fail "icon: image is not 4 bits per pixel"

# The picture: the flag, small enough that its ring of stars stays clear of
# the text lines, centred on a field of its own blue; the texts over it. The
# drawing goes through -draw because the default security policy refuses
# "@file" arguments. No dithering: flat areas give long runs for RLE8.
convert MVG:"$images/flag.mvg" -filter Lanczos -resize '189x126!' "$work/flag.png"
convert -size 320x182 xc:'#003399' "$work/flag.png" -geometry +66+28 -composite \
  -draw "$(cat "$images/dessin.mvg")" \
  -dither None -colors 256 -type Palette -compress RLE BMP3:"$work/dessin.bmp"
bmp=$work/dessin.bmp
[ "$(le "$bmp" 18 4)" = 320 ] && [ "$(le "$bmp" 22 4)" = 182 ] || fail "picture: not 320 x 182"
[ "$(le "$bmp" 28 2)" = 8 ] || fail "picture: not 8 bits per pixel"
[ "$(le "$bmp" 30 4)" = 1 ] || fail "picture: not RLE8-compressed"
# The full table: the drawing has far more than 256 colours before quantising,
# so ImageMagick keeps all 256 entries.
[ "$(le "$bmp" 46 4)" = 256 ] || fail "picture: colour table has $(le "$bmp" 46 4) entries, not 256"

mv "$work/kambrelix.ico" "$images/kambrelix.ico"
mv "$work/dessin.bmp" "$images/dessin.bmp"
echo "wrote $images/kambrelix.ico and $images/dessin.bmp"
