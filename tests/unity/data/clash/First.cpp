namespace {
int Failed() { return 1; }
} // namespace

int First() { return Failed(); }
