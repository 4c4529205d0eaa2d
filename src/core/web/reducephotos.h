#pragma once

#include <QString>

#include "home.h"
#include "ui.h"

namespace trelvax {

struct ReducePhotosResult {
    bool ok = false;
    QString error;
    int photos = 0;      // photos found
    int thumbnails = 0;  // thumbnails made
    int reduced = 0;     // reduced copies made
};

// Reduce Photos for one piece of equipment: remakes the thumbnail (150 by 100) of its main photo
// and of every extra photo up to the photo count, replacing existing ones, then, when reduced
// copies are wanted, the reduced copies ("PhotoWidth" by "PhotoHeight"). Stops at the first photo
// that cannot be read; what was made before stays.
ReducePhotosResult reducePhotos(const Home& home, const QString& stockNo, Ui& ui);

}  // namespace trelvax
