/*
 * Detects HEIC/HEIF pictures by their leading bytes, and reads their size and pixels through
 * libheif when the build defines TRELVAX_HAVE_LIBHEIF. Without it, the readers return an empty
 * result and an explanatory error. heifSize and readHeif each open the file through the local Heif
 * wrapper, which owns the libheif context and the primary image handle and keeps libheif's message
 * when opening fails. readHeif checks the displayed size against maxPixels before decoding
 * anything, then decodes to interleaved RGBA and copies the rows into a QImage.
 */
#include "heifphoto.h"

#include <QFile>

#ifdef TRELVAX_HAVE_LIBHEIF
#include <libheif/heif.h>

#include <memory>
#endif

namespace trelvax {

bool heifSupported() {
#ifdef TRELVAX_HAVE_LIBHEIF
    return true;
#else
    return false;
#endif
}

bool looksLikeHeif(const QByteArray& head) {
    // Twelve bytes cover the box size (bytes 0 to 3), the "ftyp" type (4 to 7) and the major brand
    // (8 to 11); a shorter read, as from an empty or tiny file, is refused.
    if (head.size() < 12 || head.mid(4, 4) != "ftyp") return false;
    static const char* const brands[] = {"heic", "heix", "heim", "heis", "hevc",
                                         "hevx", "hevm", "hevs", "mif1", "msf1"};
    const QByteArray major = head.mid(8, 4);
    // Only the major brand is compared; compatible brands later in the box are not read.
    for (const char* b : brands)
        if (major == b) return true;
    return false;
}

bool isHeifFile(const QString& path) {
    QFile f(path);
    // A file that cannot be opened counts as not HEIF; a short file gives read(12) fewer bytes,
    // and looksLikeHeif then refuses it.
    return f.open(QIODevice::ReadOnly) && looksLikeHeif(f.read(12));
}

#ifdef TRELVAX_HAVE_LIBHEIF
namespace {

struct Heif {
    // Members are destroyed in reverse order, so the handle declared after the context is released
    // before the context is freed.
    std::unique_ptr<heif_context, decltype(&heif_context_free)> ctx{heif_context_alloc(), heif_context_free};
    std::unique_ptr<heif_image_handle, decltype(&heif_image_handle_release)> handle{
        nullptr, heif_image_handle_release};
    QString error;

    bool open(const QString& path) {
        heif_error e = heif_context_read_from_file(ctx.get(), QFile::encodeName(path).constData(), nullptr);
        if (e.code == heif_error_Ok) {
            heif_image_handle* h = nullptr;
            e = heif_context_get_primary_image_handle(ctx.get(), &h);
            handle.reset(h);
        }
        // error is set only on failure, from whichever of the two calls failed; the second call
        // runs only when reading the file succeeded.
        if (e.code != heif_error_Ok) error = QString::fromUtf8(e.message);
        return e.code == heif_error_Ok;
    }
    // The size libheif reports is the picture as displayed, after its rotation.
    QSize size() const {
        return QSize(heif_image_handle_get_width(handle.get()), heif_image_handle_get_height(handle.get()));
    }
};

}  // namespace
#endif

QSize heifSize(const QString& path, QString* error) {
#ifdef TRELVAX_HAVE_LIBHEIF
    Heif h;
    if (!h.open(path)) {
        if (error) *error = h.error;
        return {};
    }
    return h.size();
#else
    if (error) *error = u"HEIC photos cannot be read by this copy of the program"_qs;
    return {};
#endif
}

QImage readHeif(const QString& path, qint64 maxPixels, QString* error) {
#ifdef TRELVAX_HAVE_LIBHEIF
    auto fail = [&](const QString& why) {
        if (error) *error = why;
        return QImage();
    };
    Heif h;
    if (!h.open(path)) return fail(h.error);
    const QSize size = h.size();
    // The product is taken in 64 bits so large sides cannot overflow int: 4032 × 3024 = 12,192,768
    // pixels, which is refused when maxPixels is 10,000,000. An empty size is refused too.
    if (size.isEmpty() || qint64(size.width()) * size.height() > maxPixels)
        return fail(u"the picture is too large"_qs);
    heif_image* raw = nullptr;
    const heif_error e =
        heif_decode_image(h.handle.get(), &raw, heif_colorspace_RGB, heif_chroma_interleaved_RGBA, nullptr);
    if (e.code != heif_error_Ok) return fail(QString::fromUtf8(e.message));
    std::unique_ptr<heif_image, decltype(&heif_image_release)> img(raw, heif_image_release);
    const int w = heif_image_get_width(img.get(), heif_channel_interleaved);
    const int hgt = heif_image_get_height(img.get(), heif_channel_interleaved);
    int stride = 0;
    const uint8_t* data = heif_image_get_plane_readonly(img.get(), heif_channel_interleaved, &stride);
    if (!data || w <= 0 || hgt <= 0) return fail(u"the picture has no pixels"_qs);
    QImage out(w, hgt, QImage::Format_RGBA8888);
    if (out.isNull()) return fail(u"not enough memory for the picture"_qs);
    // Rows are copied one at a time because libheif's stride may be longer than the 4 × w bytes a
    // row holds; y is widened before the multiplication.
    for (int y = 0; y < hgt; ++y) memcpy(out.scanLine(y), data + qsizetype(y) * stride, size_t(w) * 4);
    return out;
#else
    if (error) *error = u"HEIC photos cannot be read by this copy of the program"_qs;
    return {};
#endif
}

}  // namespace trelvax
