#!/usr/bin/python3
"""Writes velmora.ico, the program's icon: the app's logo (a steering wheel in a white frame on a brand-blue
rounded square, as the sign-in page draws it), at the sizes Windows picks from.

Run by hand with Debian's python3 (PIL) after the logo changes: make_icon.py velmora.ico"""
import math
import sys

from PIL import Image, ImageDraw

BRAND_BLUE = (0x0A, 0x56, 0xA3, 255)
WHITE = (255, 255, 255, 255)
# Spoke angles in radians, y pointing down: left and slightly up, right and slightly up, down.
SPOKES = (3.3615041393410787, -0.21991148575128555, 1.5707963267948966)
SIZES = (16, 24, 32, 48, 64, 128, 256)
# Drawn this many times larger and scaled down, which smooths the edges.
OVERSAMPLE = 4


def logo(size: int) -> Image.Image:
    image = Image.new("RGBA", (size, size), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    draw.rounded_rectangle((0, 0, size - 1, size - 1), radius=0.24 * size, fill=BRAND_BLUE)

    line = 0.04 * size
    inset = 0.07 * size + line / 2
    frame = (inset, inset, size - inset, size - inset)
    draw.rounded_rectangle(frame, radius=0.18 * size - line / 2, outline=WHITE, width=round(line))

    side = size - 2 * (inset + line / 2)
    centre = size / 2
    rim = 0.34 * side
    hub = 0.28 * rim
    pen = round(0.075 * side)
    for radius in (rim, hub):
        draw.ellipse((centre - radius - pen / 2, centre - radius - pen / 2, centre + radius + pen / 2,
                      centre + radius + pen / 2), outline=WHITE, width=pen)
    for angle in SPOKES:
        dx, dy = math.cos(angle), math.sin(angle)
        start = (centre + hub * dx, centre + hub * dy)
        end = (centre + rim * dx, centre + rim * dy)
        draw.line((start, end), fill=WHITE, width=pen)
        for x, y in (start, end):
            draw.ellipse((x - pen / 2, y - pen / 2, x + pen / 2, y + pen / 2), fill=WHITE)
    return image


def main() -> None:
    largest = max(SIZES)
    picture = logo(largest * OVERSAMPLE).resize((largest, largest), Image.LANCZOS)
    picture.save(sys.argv[1], format="ICO", sizes=[(size, size) for size in SIZES])


if __name__ == "__main__":
    main()
