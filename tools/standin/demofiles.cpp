// Makes the demo folder's ROM archives and pictures: demofiles <emulator folder>
//   ROMS/pacman.zip, ROMS/dkong.zip   every file of the set (a Good set; mspacman, a clone of
//                                     pacman, finds all of its files in pacman.zip)
//   ROMS/galaga.zip                   one file whole, one with a wrong CRC, one missing (Bad)
//   (no invaders.zip)                 Missing
//   SNAP/pacman.png, SNAP/dkong.png   small pictures of the two sets
//   CATVER.INI                        the five sets' categories (mspacman marked mature, for the
//                                     "Hide mature" filter to have one to hide) and versions
// The files' bytes follow one rule (romByte), so that the stand-in's game information
// (standin.asm) can name their CRCs and sizes.
#include <zip.h>
#include <zlib.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

Bytes romBytes(const std::string &name, std::size_t size)
{
    unsigned seed = 0;
    for (const char c : name)
        seed += static_cast<unsigned char>(c);
    seed &= 0xFF;
    Bytes bytes(size);
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<unsigned char>((std::size_t(seed) * 7 + i * 13 + (i >> 8) * 5) & 0xFF);
    return bytes;
}

struct File {
    std::string name;
    Bytes bytes;
};

bool writeZip(const std::filesystem::path &path, const std::vector<File> &files)
{
    std::filesystem::remove(path);
    int error = 0;
    zip_t *archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!archive)
        return false;
    for (const File &f : files) {
        zip_source_t *source = zip_source_buffer(archive, f.bytes.data(), f.bytes.size(), 0);
        if (!source || zip_file_add(archive, f.name.c_str(), source, ZIP_FL_ENC_CP437) < 0) {
            zip_source_free(source);
            zip_discard(archive);
            return false;
        }
    }
    return zip_close(archive) == 0;
}

void chunk(Bytes &png, const char *type, const Bytes &data)
{
    const auto be32 = [&png](unsigned long v) {
        for (int shift = 24; shift >= 0; shift -= 8)
            png.push_back(static_cast<unsigned char>((v >> shift) & 0xFF));
    };
    be32(data.size());
    const std::size_t start = png.size();
    png.insert(png.end(), type, type + 4);
    png.insert(png.end(), data.begin(), data.end());
    be32(crc32(0, png.data() + start, static_cast<uInt>(png.size() - start)));
}

// A small RGB picture: every pixel from a function of its place.
template <typename Pixel>
bool writePng(const std::filesystem::path &path, int width, int height, Pixel pixel)
{
    Bytes raw;
    for (int y = 0; y < height; ++y) {
        raw.push_back(0); // no filter
        for (int x = 0; x < width; ++x) {
            const unsigned long rgb = pixel(x, y);
            raw.push_back(static_cast<unsigned char>(rgb >> 16));
            raw.push_back(static_cast<unsigned char>(rgb >> 8));
            raw.push_back(static_cast<unsigned char>(rgb));
        }
    }
    uLongf packedSize = compressBound(raw.size());
    Bytes packed(packedSize);
    if (compress2(packed.data(), &packedSize, raw.data(), raw.size(), 9) != Z_OK)
        return false;
    packed.resize(packedSize);
    Bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    Bytes header(13, 0);
    header[2] = static_cast<unsigned char>(width >> 8);
    header[3] = static_cast<unsigned char>(width);
    header[6] = static_cast<unsigned char>(height >> 8);
    header[7] = static_cast<unsigned char>(height);
    header[8] = 8; // bits per channel
    header[9] = 2; // RGB
    chunk(png, "IHDR", header);
    chunk(png, "IDAT", packed);
    chunk(png, "IEND", {});
    std::FILE *out = std::fopen(path.c_str(), "wb");
    if (!out)
        return false;
    const bool written = std::fwrite(png.data(), 1, png.size(), out) == png.size();
    return std::fclose(out) == 0 && written;
}

File rom(const std::string &name, std::size_t size)
{
    return {name, romBytes(name, size)};
}

// A DOS text file (its lines end CR LF in the text given).
bool writeText(const std::filesystem::path &path, const char *text)
{
    std::FILE *out = std::fopen(path.c_str(), "wb");
    if (!out)
        return false;
    const std::size_t size = std::strlen(text);
    const bool written = std::fwrite(text, 1, size, out) == size;
    return std::fclose(out) == 0 && written;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: demofiles <emulator folder>\n");
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::filesystem::create_directories(folder / "ROMS");
    std::filesystem::create_directories(folder / "SNAP");

    File wrong = rom("gg1_2b.3m", 4096);
    wrong.bytes[100] ^= 0xFF;
    const bool ok = writeZip(folder / "ROMS" / "pacman.zip",
                             {rom("pacman.6e", 4096), rom("pacman.6f", 4096), rom("pacman.6h", 4096),
                              rom("pacman.6j", 4096), rom("82s123.7f", 32)}) &&
                    writeZip(folder / "ROMS" / "galaga.zip", {rom("gg1_1b.3p", 4096), wrong}) &&
                    writeZip(folder / "ROMS" / "dkong.zip", {rom("c_5et_g.bin", 4096), rom("c_5ct_g.bin", 4096),
                                                             rom("c_5bt_g.bin", 4096), rom("c_5at_g.bin", 4096)}) &&
                    // A yellow round figure with its mouth open, on black.
                    writePng(folder / "SNAP" / "pacman.png", 96, 96,
                             [](int x, int y) -> unsigned long {
                                 const int dx = x - 48;
                                 const int dy = y - 48;
                                 const bool inside = dx * dx + dy * dy < 34 * 34;
                                 const bool mouth = dx > 0 && (dy < 0 ? -dy : dy) < dx * 2 / 3;
                                 return inside && !mouth ? 0xFFE000 : 0x000000;
                             }) &&
                    // Red girders on black.
                    writePng(folder / "SNAP" / "dkong.png", 96, 96,
                             [](int x, int y) -> unsigned long {
                                 const int girder = (y + x / 12) % 24;
                                 return girder < 4 ? 0xE03050 : 0x000010;
                             }) &&
                    writeText(folder / "CATVER.INI", ";; CatVer for the demo ;;\r\n"
                                                     "\r\n"
                                                     "[Category]\r\n"
                                                     "dkong=Platform / Climb\r\n"
                                                     "galaga=Shooter / Flying Vertical\r\n"
                                                     "invaders=Shooter / Field\r\n"
                                                     "mspacman=Maze / Collect * Mature *\r\n"
                                                     "pacman=Maze / Collect\r\n"
                                                     "\r\n"
                                                     "[VerAdded]\r\n"
                                                     "dkong=.30\r\n"
                                                     "galaga=.30\r\n"
                                                     "invaders=.30\r\n"
                                                     "mspacman=.30\r\n"
                                                     "pacman=.30\r\n");
    if (!ok) {
        std::fprintf(stderr, "demofiles: cannot write the demo files in %s\n", folder.c_str());
        return 1;
    }
    return 0;
}
