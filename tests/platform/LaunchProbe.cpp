// A program for the launcher tests: started without arguments, it writes the folder it was
// started in into "launch_probe.txt" in that folder (whole, through a temporary file) and
// ends.

#include <filesystem>
#include <fstream>
#include <system_error>

int main()
{
    std::error_code error;
    const std::filesystem::path folder = std::filesystem::current_path(error);
    if (error)
        return 1;
    const std::filesystem::path temporary = folder / "launch_probe.tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << folder.string(); // the test folders are ASCII
        if (!out)
            return 2;
    }
    std::filesystem::rename(temporary, folder / "launch_probe.txt", error);
    return error ? 3 : 0;
}
