// The target that owns a shared precompiled header (cmake/StyloraBuildSpeed.cmake); it runs nothing.
int main()
{
    return 0;
}
