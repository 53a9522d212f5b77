// Entry point of `ide`: hands the command line to the application object.
#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    return 0;
}
