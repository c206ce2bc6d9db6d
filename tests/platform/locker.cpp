// A second process for the named-lock tests: takes the lock NAME and prints
// "held" (or "refused" and ends); on the line "release" from its input it
// releases the lock, prints "released" and lives on until its input ends.
#include "platform/namedlock.h"

#include <cstdio>
#include <iostream>
#include <string>

int main(int argc, char* argv[])
{
    if (argc != 2)
        return 2;
    TNamedLock lock;
    if (!lock.Acquire(QString::fromLocal8Bit(argv[1]))) {
        std::cout << "refused" << std::endl;
        return 1;
    }
    std::cout << "held" << std::endl;
    for (std::string line; std::getline(std::cin, line);)
        if (line == "release") {
            lock.Release();
            std::cout << "released" << std::endl;
        }
    return 0;
}
