// The program that owns a precompiled header shared by the test programs; it runs nothing.
int main()
{
    return 0;
}
