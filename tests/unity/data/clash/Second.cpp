namespace {
int Failed() { return 2; }
} // namespace

int Second() { return Failed(); }
