#!/bin/sh
# Draws the about box's background picture, about.jpg (450 x 357 pixels): a pale sheet of graph
# paper with a sine curve and a parabola. Needs ImageMagick's convert; run it from any folder.
set -eu
cd "$(dirname "$0")"
convert_tool="${CONVERT:-convert}"

# y = 70 sin(x / 40) around the middle row and a parabola opening upward, each drawn as short
# line segments (convert closes a polyline back to its start).
segments() {
    awk -v from="$1" -v to="$2" "function f(x) { return $3 }
        BEGIN { for (x = from; x < to; x += 5) printf \" line %d,%.1f %d,%.1f\", x, f(x), x + 5, f(x + 5) }"
}
sine=$(segments 0 450 "180 - 70 * sin(x / 40)")
parabola=$(segments 90 390 "330 - (x - 240) ^ 2 / 80")

grid=""
for v in 0 30 60 90 120 150 180 210 240 270 300 330 360 390 420 450; do
    grid="$grid line $v,0 $v,357"
done
for h in 0 30 60 90 120 150 180 210 240 270 300 330 357; do
    grid="$grid line 0,$h 450,$h"
done

"$convert_tool" -size 450x357 gradient:'#fbfcfe'-'#c7d7ea' \
    -fill none -stroke '#dfe7f1' -strokewidth 1 -draw "$grid" \
    -stroke '#b3c6dd' -strokewidth 1 -draw "line 0,180 450,180 line 112,0 112,357" \
    -stroke '#9db6d4' -strokewidth 3 -draw "$sine" \
    -stroke '#d7b99a' -strokewidth 3 -draw "$parabola" \
    -strip -quality 90 about.jpg
