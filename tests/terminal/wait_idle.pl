# Waits until zorvane, run by the shell of a tmux pane, waits for a key: its terminal is in
# raw mode, holds no byte it has not read, and (with COLUMNS ROWS) has that size, and every
# thread of zorvane sleeps; all of it at three looks 20 ms apart, longer than zorvane waits
# for the rest of an escape sequence. Exits 1 after 15 s without that.
# Usage: perl wait_idle.pl PANE_PID PANE_TTY [COLUMNS ROWS]
use strict;
use warnings;
use Fcntl;
use POSIX qw(ICANON);
use Time::HiRes qw(sleep);

my ($pane, $tty, $columns, $rows) = @ARGV;
my $FIONREAD = 0x541B;
my $TIOCGWINSZ = 0x5413;

sub zorvane_pid {
    open(my $children, "<", "/proc/$pane/task/$pane/children") or return;
    for my $pid (split ' ', scalar(<$children> // "")) {
        open(my $name, "<", "/proc/$pid/comm") or next;
        return $pid if (<$name> // "") eq "zorvane\n";
    }
    return;
}

sub idle {
    my $pid = zorvane_pid() or return 0;
    sysopen(my $terminal, $tty, O_RDONLY | O_NOCTTY | O_NONBLOCK) or return 0;
    my $settings = POSIX::Termios->new;
    $settings->getattr(fileno($terminal)) or return 0;
    return 0 if $settings->getlflag & ICANON;
    my $unread = pack("L", 0);
    ioctl($terminal, $FIONREAD, $unread) or return 0;
    return 0 if unpack("L", $unread) != 0;
    if (defined $rows) {
        my $size = pack("S4", 0, 0, 0, 0);
        ioctl($terminal, $TIOCGWINSZ, $size) or return 0;
        my ($r, $c) = unpack("S2", $size);
        return 0 if $r != $rows || $c != $columns;
    }
    for my $task (glob("/proc/$pid/task/*")) {
        open(my $stat, "<", "$task/stat") or return 0;
        my ($state) = (<$stat> // "") =~ /\) (\S)/;
        return 0 unless defined $state && $state eq "S";
    }
    return 1;
}

my $seen = 0;
for (1 .. 750) {
    $seen = idle() ? $seen + 1 : 0;
    exit 0 if $seen >= 3;
    sleep 0.02;
}
exit 1;
