# Draws the 32 x 32 application icon: a red boxing glove over a white cuff,
# in the 16-colour VGA palette.
# Usage: scripts/draw-icon.py [OUT.xpm]   (default: app/MAINICON.xpm)
import sys

W = H = 32
g = [[' '] * W for _ in range(H)]
def inside_ellipse(x, y, cx, cy, rx, ry):
    return ((x + .5 - cx) / rx) ** 2 + ((y + .5 - cy) / ry) ** 2 <= 1
for y in range(H):
    for x in range(W):
        if inside_ellipse(x, y, 16, 12, 12, 10.5): g[y][x] = 'r'          # fist
        elif inside_ellipse(x, y, 6.5, 17, 5, 5.5): g[y][x] = 'r'        # thumb
        if 22 <= y <= 28 and 8 <= x <= 24: g[y][x] = 'w'                 # cuff
        if 25 == y and 8 <= x <= 24: g[y][x] = 's'                       # cuff band
# a highlight on the knuckles and a crease for the thumb
for y in range(H):
    for x in range(W):
        if g[y][x] == 'r' and inside_ellipse(x, y, 19, 6.5, 3.5, 1.6): g[y][x] = 'R'
        if g[y][x] == 'r' and inside_ellipse(x, y, 10.5, 15.5, 1.2, 4.5) and x >= 10: g[y][x] = 'm'
# outline every shape in black
out = [row[:] for row in g]
for y in range(H):
    for x in range(W):
        if g[y][x] != ' ':
            continue
        if any(0 <= y + dy < H and 0 <= x + dx < W and g[y + dy][x + dx] != ' '
               for dy, dx in ((0, 1), (1, 0), (0, -1), (-1, 0))):
            out[y][x] = 'k'
colours = {' ': 'None', 'k': '#000000', 'm': '#800000', 'r': '#FF0000', 'R': '#FFFFFF',
           'w': '#FFFFFF', 's': '#808080'}
used = sorted({c for row in out for c in row})
lines = ['/* XPM */', 'static const char *const MAINICON[] = {', f'"{W} {H} {len(used)} 1",']
lines += [f'"{c} c {colours[c]}",' for c in used]
lines += [f'"{"".join(row)}",' for row in out]
lines[-1] = lines[-1].rstrip(',')
lines += ['};', '']
open(sys.argv[1] if len(sys.argv) > 1 else 'app/MAINICON.xpm', 'w').write('\n'.join(lines))
