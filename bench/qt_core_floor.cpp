// The floor of any Qt program's start: a QCoreApplication that prints one line.

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    std::puts("Satzspiegel");
    return 0;
}
