/* A library with nothing but a version resource (TestLibrary.rc). */
int testLibraryMarker(void)
{
    return 1;
}
