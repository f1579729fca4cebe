# A Wayland socket that is no compositor, for the saver's connection
# failures: it accepts every client and then
#   silent   never answers
#   error    answers with a protocol error on wl_display ("go away")
#   garbage  answers with an event wl_display does not have
# Prints "ready" once it listens and "accepted" for each client.
#   perl wayland_fake_display.pl MODE SOCKET
use strict;
use warnings;
use IO::Socket::UNIX;

my ($mode, $path) = @ARGV;
unlink $path;
my $server = IO::Socket::UNIX->new(Type => SOCK_STREAM, Local => $path, Listen => 16) or die "$path: $!\n";
$| = 1;
$SIG{PIPE} = 'IGNORE';  # a client gone before its answer ends that client alone
print "ready\n";
my @clients;  # held open: a silent socket neither answers nor closes
while (my $client = $server->accept) {
  push @clients, $client;
  print "accepted\n";
  next if $mode eq 'silent';
  sysread($client, my $request, 4096);  # the client speaks first
  # A message: object id, then size << 16 | opcode, then the arguments.
  my $body = '';
  if ($mode eq 'error') {
    my $text = "go away\0";
    $text .= "\0" x (-length($text) % 4);
    $body = pack('VVV', 1, 1, length("go away") + 1) . $text;  # object, code, message
  }
  my $opcode = $mode eq 'error' ? 0 : 7;
  syswrite($client, pack('VV', 1, (8 + length $body) << 16 | $opcode) . $body);
}
