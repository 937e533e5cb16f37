# The picture of f for the README: f over (0, 3] with its roots in
# [0.2, 3] marked, and below it a close-up of (0.02, 0.2), where the roots
# crowd towards 0.  `data` names the folder that docs/make-picture wrote.
set terminal svg size 960,900 dynamic font "DejaVu Sans,19" linewidth 1.5 background "white"
set encoding utf8
set multiplot layout 2,1 title "f(x) = sin(x³) + cos(1/x) / (e^{x^{0.2}} + e^x)" font ",23"

set key top center horizontal opaque box
set grid lc rgb "#dddddd"
set xzeroaxis lt -1 lw 1.2
set ylabel "f(x)"
set yrange [-1.3:1.75]
set ytics 0.5

set title "Over (0, 3]: the roots in [0.2, 3] are marked" font ",20"
set xlabel "x" offset 0,0.6
# A little left of 0, so that the border hides none of the swing at 0.
set xrange [-0.03:3]
set xtics 0.2
plot data."/f.dat" index 0 with lines lc rgb "#1f5fa8" title "f", \
     data."/f.dat" index 1 with points pt 7 ps 1.1 lc rgb "#c0392b" title "root"

set title "Close-up of (0.02, 0.2): towards 0 the roots crowd together" font ",20"
set xrange [0.02:0.2]
set yrange [-0.5:0.7]
set ytics 0.25
set xtics 0.02
plot data."/near-zero.dat" index 0 with lines lc rgb "#1f5fa8" title "f", \
     data."/near-zero.dat" index 1 with points pt 7 ps 1.0 lc rgb "#c0392b" title "root"

unset multiplot
