#pragma once

// The file picker of the screens' tests: it hands out the files a test put
// in its list. One instance serves every test of the program, since the
// service locator keeps the first picker registered.

#include "core/files/file_picker.h"

#include <memory>

namespace morlan::test {

class ListPicker : public FilePicker {
public:
    QList<std::shared_ptr<PickedFile>> files;
    QCoro::Task<QList<std::shared_ptr<PickedFile>>> pickFiles(bool) override { co_return files; }
    QCoro::Task<std::shared_ptr<PickedFile>> pickGalleryImage() override { throw GalleryPickerUnavailable(); }
};

inline std::shared_ptr<ListPicker> &picker()
{
    static auto p = std::make_shared<ListPicker>();
    return p;
}

} // namespace morlan::test
