/*
 * Reads image files into picture records, tells image kinds apart, checks BMP layouts against
 * their bytes and draws bitmaps stretched. ReadPictureFile reads the whole file through
 * ReadWholeFile and picks a kind with ImageKindFromContent. It keeps the bytes of the five host
 * formats, converts PNG through the host's MIME conversion, and with asBitmap converts the rest
 * through the host's picture conversion. A bitmap result must pass DibLayoutOf before it is handed
 * over. DrawDibPicture converts a non-bitmap into a temporary copy, checks the layout again and
 * frees only that copy; handles in a PictureRecord belong to whoever holds the record.
 */
#include "foundation/Pictures.hpp"

#include "foundation/ACAPI.hpp"

#include "APISelectors.hpp"
#include "IO.hpp"
#include "UniString.hpp"

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Maps a lower-case file extension to its image kind; several extensions share one kind.
struct ExtensionKind {
    const char* extension;
    int32_t kind;
};
// Each extension appears once, so the order of the search in ImageKindFromExtension does not
// change its result.
constexpr ExtensionKind kExtensions[] = {
    {"bmp", ImageKind_BMP},        {"dib", ImageKind_BMP},   {"gif", ImageKind_GIF},      {"tif", ImageKind_TIFF},
    {"tiff", ImageKind_TIFF},      {"jpg", ImageKind_JPEG},  {"jpeg", ImageKind_JPEG},    {"pic", ImageKind_PICT},
    {"pict", ImageKind_PICT},      {"pct", ImageKind_PICT},  {"sgi", ImageKind_SGI},      {"rgb", ImageKind_SGI},
    {"psd", ImageKind_Photoshop},  {"png", ImageKind_PNG},   {"pnt", ImageKind_MacPaint}, {"pntg", ImageKind_MacPaint},
    {"mac", ImageKind_MacPaint},   {"tga", ImageKind_Targa}, {"targa", ImageKind_Targa},  {"qti", ImageKind_QuickTime},
    {"qtif", ImageKind_QuickTime}, {"mpo", ImageKind_MPO},
};

// The host's storage format code of a picture format; 0 for none.
uint32_t StorageCode(uint32_t format) {
    // Only the five formats the host converts from get a code; the 0 for any other format,
    // PictureFormat_None included, makes ConvertThroughHost refuse without calling the host.
    switch (format) {
        case PictureFormat_Bitmap: return APIPictFormat_Bitmap;
        case PictureFormat_GIF: return APIPictFormat_GIF;
        case PictureFormat_TIFF: return APIPictFormat_TIFF;
        case PictureFormat_JPEG: return APIPictFormat_JPEG;
        case PictureFormat_PICT: return APIPictFormat_PICT;
        default: return 0;
    }
}

// The length test comes before the comparison, so a buffer too short for the text, or a null one
// passed with size 0, never matches and is never read; "JFIF" at offset 6 needs at least 10 bytes.
bool Matches(const uint8_t* data, uint64_t size, uint64_t at, const char* text) {
    const uint64_t n = std::strlen(text);
    return size >= at + n && std::memcmp(data + at, text, n) == 0;
}

// A null handle counts as 0 bytes, which every size test then refuses.
uint64_t HandleSize(GSConstHandle handle) { return handle != nullptr ? uint64_t(BMGetHandleSize(handle)) : 0; }

// Little-endian fields read byte by byte, as BMP headers store them, so they work at any alignment
// and on any host byte order.
uint32_t ReadU32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
uint16_t ReadU16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }

// The host's conversion of `picture` into the storage format `target`: a new handle, null when refused.
GSHandle ConvertThroughHost(const PictureRecord& picture, uint32_t target) {
    const uint32_t source = StorageCode(picture.format);
    if (source == 0 || picture.data == nullptr) return nullptr;
    // The caller still releases picture.data after the call, as ReadPictureFile and DrawDibPicture
    // both do; only the new handle in `to` is returned.
    API_PictureHandle from = {source, 0, picture.data};
    API_PictureHandle to = {target, 0, nullptr};
    // On refusal whatever the host left in the target handle is freed, so the caller only ever
    // sees null or a whole converted picture.
    if (ACAPI_Goodies(APIAny_ConvertPictureID, &from, &to) != NoError) {
        BMKillHandle(&to.pictHdl);
        return nullptr;
    }
    return to.pictHdl;
}

// The PNG handle stays the caller's; ReadPictureFile frees it right after this call, whether the
// conversion worked or not.
GSHandle PngToBitmap(GSHandle png) {
    API_MimePicture from = {};
    API_MimePicture to = {};
    std::strcpy(from.mimeType, "image/png");
    std::strcpy(to.mimeType, "image/x-bmp");
    from.data = png;
    // As in ConvertThroughHost, a refused conversion frees any partial result before answering
    // null.
    if (ACAPI_Goodies(APIAny_ConvertMimePictureID, &from, &to) != NoError) {
        BMKillHandle(&to.data);
        return nullptr;
    }
    return to.data;
}

// The layout is computed only to accept or refuse the bytes and is then dropped.
bool BitmapFits(GSConstHandle handle) {
    DibLayout layout;
    return handle != nullptr && DibLayoutOf(reinterpret_cast<const uint8_t*>(*handle), HandleSize(handle), &layout);
}

// The fixed head every picture of the format has; fewer bytes are no picture of it.
uint64_t HeadBytes(uint32_t format) {
    // A BMP, for example, needs its 14-byte file header plus the smallest, 40-byte, information
    // header: 54 bytes.
    switch (format) {
        case PictureFormat_Bitmap: return 14 + 40;
        case PictureFormat_GIF: return 13;  // signature, version and screen descriptor
        case PictureFormat_TIFF: return 8;
        case PictureFormat_JPEG: return 4;
        case PictureFormat_PICT: return 512 + 10;  // the unused file header and the picture's own header
        default: return 1;
    }
}

// Host open errors not listed here all become PictureRead_Other.
int32_t ReduceOpenError(GSErrCode error) {
    switch (uint32_t(error)) {
        case 0x81000100u: return PictureRead_General;
        case 0x81010100u: return PictureRead_IO;
        case 0x81010102u: return PictureRead_NotFound;
        case 0x81010103u: return PictureRead_AccessDenied;
        default: return PictureRead_Other;
    }
}

// The whole file in a new handle; null when it cannot be read, is empty or too large.
GSHandle ReadWholeFile(const QV_String& path, int32_t* openError) {
    *openError = PictureRead_OK;
    IO::File file(IO::Location(GS::UniString(path.GetBuffer(), path.GetLength())));
    // A location that could not be made shows in the file's status; that error is reported without
    // trying to open the file.
    const GSErrCode opened = file.GetStatus() != NoError ? file.GetStatus() : file.Open(IO::File::ReadMode);
    if (opened != NoError) {
        *openError = ReduceOpenError(opened);
        return nullptr;
    }
    // A file that opened but has an unreadable length, no bytes or more than PictureFileBytesMax
    // yields null with openError still OK, so the caller can tell an open failure from an unusable
    // file.
    uint64_t length = 0;
    GSHandle handle = nullptr;
    if (file.GetDataLength(&length) == NoError && length > 0 && length <= PictureFileBytesMax) {
        handle = BMAllocateHandle(GSSize(length), 0, 0);
        // A failed read frees the handle, so partly read data never leaves this function.
        if (handle != nullptr && file.ReadBin(*handle, length) != NoError) BMKillHandle(&handle);
    }
    // Reached on every path after a successful open, so the file is always closed.
    file.Close();
    return handle;
}

}  // namespace

// Nulling the handle and the format leaves the record empty, which is what ReadPictureFile
// promises on failure.
void ReleasePicture(PictureRecord& picture) {
    BMKillHandle(&picture.data);
    picture.data = nullptr;
    picture.format = PictureFormat_None;
}

// Any character of code 0x80 or above makes the extension unknown at once; only A to Z are
// lowered, so "JPG" becomes "jpg" and finds JPEG, while an empty extension matches no entry.
int32_t ImageKindFromExtension(const QV_String& extension) {
    std::string lower;
    for (uint32_t i = 0; i < extension.GetLength(); ++i) {
        const char16_t c = extension.GetBuffer()[i];
        if (c >= 0x80) return ImageKind_Unknown;
        lower += char(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    }
    // The match is exact: ".jpg" with its dot, or "jpg " with a space, is unknown.
    for (const ExtensionKind& e : kExtensions)
        if (lower == e.extension) return e.kind;
    return ImageKind_Unknown;
}

int32_t ImageKindFromContent(const QV_String& path, const uint8_t* data, uint64_t size) {
    // A null pointer is treated as no bytes, so only the extension can decide.
    if (data == nullptr) size = 0;
    // Signatures are tried in this order and the first match wins; PNG, PICT, SGI and the other
    // kinds without a test here are found only by their extension.
    if (Matches(data, size, 0, "BM")) return ImageKind_BMP;
    if (Matches(data, size, 0, "GIF")) return ImageKind_GIF;
    if (Matches(data, size, 6, "JFIF")) return ImageKind_JPEG;
    // Any file whose first two bytes are "II" or "MM" counts as TIFF.
    if (Matches(data, size, 0, "II") || Matches(data, size, 0, "MM")) return ImageKind_TIFF;
    if (Matches(data, size, 0, "8BPS")) return ImageKind_Photoshop;
    if (Matches(data, size, 4, "idat")) return ImageKind_QuickTime;
    const uint32_t n = path.GetLength();
    if (n == 0) return ImageKind_Unknown;
    const GS::UniChar* p = path.GetBuffer();
    int64_t dot = -1;
    // The last dot wins, but a later "\" or "/" clears it: "C:\a.b\photo" has no extension,
    // "photo.tar.png" gives "png".
    for (uint32_t i = 0; i < n; ++i) {
        if (p[i] == '.') dot = i;
        if (p[i] == '\\' || p[i] == '/') dot = -1;
    }
    // No dot, or a dot as the last character ("photo."), gives the unknown kind through an empty
    // extension.
    if (dot < 0 || uint32_t(dot) + 1 >= n) return ImageKindFromExtension(QV_String());
    QV_String extension;
    path.Mid(extension, uint32_t(dot) + 1);
    return ImageKindFromExtension(extension);
}

// Accepts a whole BMP file only with the "BM" signature, an information header of 40 to 124 bytes,
// positive width, non-zero height, one plane, uncompressed or bit-field pixels, and header, masks,
// colour table and pixel rows that all lie within `size`.
bool DibLayoutOf(const uint8_t* bytes, uint64_t size, DibLayout* layout) {
    constexpr uint64_t FileHeader = 14;
    // With at most 2^20 pixels a side, a 32-bit row is at most 4 MiB and all rows at most 2^42
    // bytes, so the size sums below cannot overflow 64 bits.
    constexpr int64_t SideMax = 1 << 20;
    if (bytes == nullptr || size < FileHeader + 40 || bytes[0] != 'B' || bytes[1] != 'M') return false;
    const uint8_t* h = bytes + FileHeader;
    const uint32_t headerSize = ReadU32(h);
    // The subtraction is safe because `size` was checked to be at least 54 above.
    if (headerSize < 40 || headerSize > 124 || headerSize > size - FileHeader) return false;
    const int32_t width = int32_t(ReadU32(h + 4));
    const int32_t height = int32_t(ReadU32(h + 8));
    const uint16_t planes = ReadU16(h + 12);
    const uint16_t bits = ReadU16(h + 14);
    const uint32_t compression = ReadU32(h + 16);
    const uint32_t used = ReadU32(h + 32);
    // A negative height means top-down rows; widening before llabs keeps the most negative 32-bit
    // height valid.
    const int64_t rows = std::llabs(int64_t(height));
    if (width <= 0 || width > SideMax || rows == 0 || rows > SideMax || planes != 1) return false;
    // Compression 0 is plain RGB and 3 is bit fields, which allow only 16 or 32 bits a pixel.
    const bool rgb =
        compression == 0 && (bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32);
    const bool bitfields = compression == 3 && (bits == 16 || bits == 32);
    if (!rgb && !bitfields) return false;  // run-length and embedded JPEG or PNG bitmaps are not drawn here
    // Without a used-colour count a palette bitmap has its full table.
    const uint32_t colours = used != 0 ? used : (bits < 9 ? 1u << bits : 0u);
    if (colours > 256 || (bits < 9 && colours > (1u << bits))) return false;
    // A 40-byte header is followed by the three masks; larger headers hold them.
    const uint64_t masks = bitfields && headerSize == 40 ? 12 : 0;
    // An 8-bit bitmap with a 40-byte header and 256 colours has 40 + 256 × 4 = 1064 information
    // bytes.
    const uint64_t infoBytes = headerSize + masks + uint64_t(colours) * 4;
    // Rows are padded to whole 4-byte words: 3 pixels at 24 bits are 72 bits, (72 + 31) / 32 = 3
    // words, 12 bytes.
    const uint64_t stride = (uint64_t(width) * bits + 31) / 32 * 4;
    const uint64_t pixelBytes = stride * uint64_t(rows);
    // The pixels start where the file header says, never inside the header or the colour table.
    uint64_t pixelOffset = ReadU32(bytes + 10);
    // An offset pointing into the header or table is moved to just after them rather than refused.
    if (pixelOffset < FileHeader + infoBytes) pixelOffset = FileHeader + infoBytes;
    // Comparing pixelBytes with size minus the offset, after the offset is known to be within
    // size, avoids an overflowing sum.
    if (FileHeader + infoBytes > size || pixelOffset > size || pixelBytes > size - pixelOffset) return false;
    layout->infoOffset = FileHeader;
    layout->infoBytes = infoBytes;
    layout->pixelOffset = pixelOffset;
    layout->pixelBytes = pixelBytes;
    layout->colours = colours;
    layout->width = width;
    layout->height = height;
    layout->bitCount = bits;
    return true;
}

bool ReadPictureFile(const QV_String& path, PictureRecord& picture, bool asBitmap, int32_t* openError) {
    // Releasing first means every false return below leaves `picture` empty.
    ReleasePicture(picture);
    int32_t error = PictureRead_OK;
    GSHandle data = ReadWholeFile(path, &error);
    // The open error is reported on success too, as PictureRead_OK.
    if (openError != nullptr) *openError = error;
    if (data == nullptr) return false;
    PictureRecord read;
    const uint64_t size = HandleSize(data);
    const int32_t kind = ImageKindFromContent(path, reinterpret_cast<const uint8_t*>(*data), size);
    // Kinds 1 to 5 have the same numbers as the PictureFormat values, so the kind serves as the
    // format directly.
    if (kind >= ImageKind_BMP && kind <= ImageKind_PICT) {
        read = {uint32_t(kind), data};
        if (size < HeadBytes(read.format)) {
            ReleasePicture(read);
            return false;
        }
    } else if (kind == ImageKind_PNG) {
        // The PNG bytes are freed whether or not the conversion succeeded.
        read = {PictureFormat_Bitmap, PngToBitmap(data)};
        BMKillHandle(&data);
        if (read.data == nullptr) return false;
    } else {
        // Other kinds keep their bytes with format None; with asBitmap they then fail, because the
        // host conversion refuses format None.
        read = {PictureFormat_None, data};
    }
    if (asBitmap && read.format != PictureFormat_Bitmap) {
        GSHandle bitmap = ConvertThroughHost(read, APIPictFormat_Bitmap);
        // The source is released after conversion, so only the bitmap remains.
        ReleasePicture(read);
        if (bitmap == nullptr) return false;
        read = {PictureFormat_Bitmap, bitmap};
    }
    // A bitmap whose header claims more than its bytes hold would be drawn from beyond them.
    if (read.format == PictureFormat_Bitmap && !BitmapFits(read.data)) {
        ReleasePicture(read);
        return false;
    }
    // `picture` is set only after every test passed.
    picture = read;
    return true;
}

bool DrawDibPicture(HDC deviceContext, const PictureRect& rect, const PictureRecord& picture) {
    GSHandle converted = nullptr;
    GSConstHandle bitmap = picture.data;
    if (picture.format != PictureFormat_Bitmap) {
        converted = ConvertThroughHost(picture, APIPictFormat_Bitmap);
        if (converted == nullptr) return false;
        bitmap = converted;
    }
    DibLayout layout;
    const auto* bytes = bitmap != nullptr ? reinterpret_cast<const uint8_t*>(*bitmap) : nullptr;
    bool drawn = false;
    if (bytes != nullptr && DibLayoutOf(bytes, HandleSize(bitmap), &layout)) {
        // The header inside the file is not aligned for the structure: the call gets an aligned copy.
        std::vector<uint32_t> info((layout.infoBytes + 3) / 4);
        std::memcpy(info.data(), bytes + layout.infoOffset, layout.infoBytes);
        // COLORONCOLOR drops the rows and columns a shrink removes instead of blending them.
        SetStretchBltMode(deviceContext, COLORONCOLOR);
        // The sides are computed in 32 bits from the 16-bit fields, so they cannot overflow: left
        // 10 and right 109 give a width of 100.
        const int32_t width = std::abs(int32_t(rect.right) - rect.left) + 1;
        const int32_t height = std::abs(int32_t(rect.bottom) - rect.top) + 1;
        // The whole bitmap is the source, its row count as a positive height; the copied header
        // keeps the signed height, so top-down bitmaps keep their orientation.
        drawn = StretchDIBits(deviceContext, rect.left, rect.top, width, height, 0, 0, layout.width,
                              int32_t(std::llabs(int64_t(layout.height))), bytes + layout.pixelOffset,
                              reinterpret_cast<const BITMAPINFO*>(info.data()), DIB_RGB_COLORS, SRCCOPY) != 0;
    }
    // Only the temporary conversion is freed; picture.data stays the caller's.
    BMKillHandle(&converted);
    return drawn;
}
