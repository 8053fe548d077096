// An inheritable handle of the test's own, for scenarios that check what a
// launcher hands on to the processes it starts: a launcher started with
// inheritance (a Process with output files) holds it as the caller's stray
// handle. Once the test has dropped its own, the object's name is found only
// while some other process still holds the handle.
#pragma once

#include <windows.h>

#include <string>

namespace zelt::test {

class PlantedHandle {
public:
    // An event of a name unique to this test process and `tag`.
    explicit PlantedHandle(std::wstring_view tag);
    PlantedHandle(const PlantedHandle&) = delete;
    PlantedHandle& operator=(const PlantedHandle&) = delete;
    ~PlantedHandle() { dropOwn(); }

    // Closes the test's own handle, once the launcher has started.
    void dropOwn();
    // True while a process holds the handle (the test's own dropped).
    bool heldElsewhere() const;

private:
    std::wstring name_;
    HANDLE handle_ = nullptr;
};

}  // namespace zelt::test
