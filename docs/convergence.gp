# The picture of convergence for the README: on [1, 1.5] with criteria 0,
# for the factors 0.5, 0.9 and 1, above the distance |x_k - r| of each
# estimate from the root r, below the width of the interval at the start
# of each iteration as a fraction of the first, which the stopping test
# reads, with the width at which the typical criteria would stop it.
# `data` names the folder that docs/make-picture wrote.
set terminal svg size 960,1060 dynamic font "DejaVu Sans,19" linewidth 1.5 background "white"
set encoding utf8
set multiplot layout 2,1 title "Modified regula falsi on [1, 1.5], all 30 iterations (criteria 0)" font ",23"

set grid lc rgb "#dddddd"
set logscale y
set format y "10^{%T}"
set xrange [0.5:30.5]
set xtics 1,2,30
set mxtics 2
set key at graph 0.98, graph 0.37 right opaque box spacing 0.95

set title "The distance of each estimate from the root" font ",20"
set xlabel "iteration k" offset 0,0.6
set ylabel "|x_k − r|"
set yrange [1e-18:1]
set ytics 1e-16,100,1
set ytics add ("x_k = r" 1e-18)
# An estimate at the foot stands for one equal to the root: marked once more.
at_root(y) = y == 1e-18 ? y : 1/0
# Each factor's points and colour, the same in both panels.
point(f) = f eq "1" ? 9 : f eq "0.9" ? 5 : 7
colour(f) = f eq "1" ? "#c0392b" : f eq "0.9" ? "#2a9d3a" : "#1f5fa8"
plot for [f in "0.5 0.9 1"] data."/convergence-".f.".dat" using 1:2 with linespoints \
       pt point(f) ps (f eq "1" ? 1.0 : 0.8) lc rgb colour(f) title "factor ".f, \
     for [f in "0.5 0.9 1"] data."/convergence-".f.".dat" using 1:(at_root($2)) with points \
       pt 6 ps 1.6 lc rgb "black" title (f eq "0.5" ? "x_k = r, at the foot" : "")

set title "The width of the interval, as a fraction of the first" font ",20"
# Below the panel: inside it, every corner holds a curve or the criteria.
set bmargin 5.5
set key at screen 0.5, screen 0.01 center bottom horizontal maxrows 2 box
set ylabel "|b_k − a_k| / |b − a|"
set yrange [1e-16:2]
plot for [f in "0.5 0.9 1"] data."/convergence-".f.".dat" using 1:3 with linespoints \
       pt point(f) ps (f eq "1" ? 1.0 : 0.8) lc rgb colour(f) title "factor ".f, \
     1e-6 with lines dt 2 lc rgb "#555555" title "width 10^{-6}"
unset multiplot
