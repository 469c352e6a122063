// The yardstick of the start-up benchmark: the least a Qt 6 program does to
// show a window, one plain QWidget of the given size, shown at once.
//   corvanta-bench-barewindow [WIDTH HEIGHT]   (780 x 588 by default)
#include <QApplication>
#include <QWidget>
#include <cstdlib>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.resize(argc > 2 ? std::atoi(argv[1]) : 780, argc > 2 ? std::atoi(argv[2]) : 588);
    window.show();
    return app.exec();
}
