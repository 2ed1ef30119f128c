#include "app/static/DownloadFile.h"

bool DownloadFile::Create(const std::string& path)
{
    Close();
    file_.reset(std::fopen(path.c_str(), "wb"));
    return IsOpen();
}

bool DownloadFile::Append(std::string_view bytes)
{
    return IsOpen() && std::fwrite(bytes.data(), 1, bytes.size(), file_.get()) == bytes.size();
}

bool DownloadFile::Close()
{
    if (!IsOpen())
        return true;
    return std::fclose(file_.release()) == 0;
}
